// The pictures of the sea events: the event popup's backgrounds, the storm dialog's and the sinking screen's, and the
// underwater scene's layers.
#pragma once

#include <QImage>
#include <QString>

#include <vector>

// A picture and its name under the data folder ("images/event.jpg").
struct art_picture {
    QString name;
    QImage image;
};

// 800 x 600 backgrounds laid out on the screens' logical grids: event (the popup with a film), rats, epid1,
// ice1, reef1, shoal1 (popups whose picture is the incident), sturm (the storm dialog), unter (the sinking screen).
std::vector<art_picture> screen_pictures();
// The sinking screen's layers under images/uwasser/: the water (800 x 300), the front layer and the plants
// with their masks (white opaque, black clear), and the bubble (24 x 24) with its mask.
std::vector<art_picture> underwater_pictures();
