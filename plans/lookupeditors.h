// The small editors of the lookup lists samples refer to: customers, field captions,
// verdict texts, sample designations, zoom factors and scale texts. Each is the shared
// master-data frame over its table; the main window creates them per use (the zoom editor
// the plan editor's pop-up menu) and frees them after they closed.
#pragma once

#include "masterdataeditor.h"
#include "programwide.h"

class QPushButton;

class TFormKunde final : public MasterDataEditor
{
    Q_OBJECT
public:
    explicit TFormKunde(TDM &dm, QWidget *parent = nullptr);
};

// The captions of the user-definable sample fields in the current language, and the
// switches that show the optional sample fields.
class TFTexte final : public MasterDataEditor
{
    Q_OBJECT
public:
    explicit TFTexte(TDM &dm, QWidget *parent = nullptr);

    // "übernehmen": stores the captions, relabels the fields at once (GetLabels), tells
    // captionsApplied() and closes.
    void Button1Click();

    QPushButton *Button1;

signals:
    // The field labels were set again: the main window renews hints and captions.
    void captionsApplied();

protected:
    // The row of the current language is the one edited.
    void formShow() override;
};

class TFormUrteil final : public MasterDataEditor
{
    Q_OBJECT
public:
    explicit TFormUrteil(TDM &dm, QWidget *parent = nullptr);
};

class TFBezeichnung final : public MasterDataEditor
{
    Q_OBJECT
public:
    explicit TFBezeichnung(TDM &dm, QWidget *parent = nullptr);
};

class TFzoom final : public MasterDataEditor
{
    Q_OBJECT
public:
    explicit TFzoom(TDM &dm, QWidget *parent = nullptr);

protected:
    void formShow() override;
    // A row without a correction takes its factor as correction.
    bool formCloseQuery() override;
};

class TFormSkala final : public MasterDataEditor
{
    Q_OBJECT
public:
    explicit TFormSkala(TDM &dm, QWidget *parent = nullptr);
};

inline ProgramWide<TFBezeichnung> FBezeichnung;
inline ProgramWide<TFzoom> Fzoom;
