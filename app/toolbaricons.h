// The image list of the main window's tool bar: plain line pictures painted in code,
// addressed by their picture index.
#pragma once

#include <QIcon>

class ToolBarIcons
{
public:
    // The picture of index `picture`; a neutral square for an index without a picture.
    static QIcon icon(int picture);
};
