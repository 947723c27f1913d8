// A UserDialogs for tests: records every message and answers questions and file
// pickers from queues, so code under test never blocks on a modal window.
#pragma once

#include "userdialogs.h"

#include <QList>
#include <QQueue>
#include <QString>

class ScriptedDialogs final : public UserDialogs
{
public:
    struct Shown {
        Kind kind;
        QString text;
        bool waited = true;   // false: shown without waiting for the user
    };

    ScriptedDialogs() { UserDialogs::install(this); }
    ~ScriptedDialogs() override { UserDialogs::install(nullptr); }

    QList<Shown> shown;           // every message, in order
    QList<QString> questions;     // every yes/no question, in order
    QQueue<bool> answers;         // answers to questions; "no" when empty
    QQueue<QString> fileChoices;  // answers to file pickers; cancel when empty

    void showMessage(Kind kind, const QString &text) override { shown.append({kind, text}); }
    void showWithoutWaiting(Kind kind, const QString &text) override { shown.append({kind, text, false}); }
    bool askYesNo(const QString &text) override
    {
        questions.append(text);
        return answers.isEmpty() ? false : answers.dequeue();
    }
    QString chooseOpenFile(const QString &, const QString &, const QString &) override { return nextFile(); }
    QString chooseSaveFile(const QString &, const QString &, const QString &) override { return nextFile(); }

private:
    QString nextFile() { return fileChoices.isEmpty() ? QString() : fileChoices.dequeue(); }
};
