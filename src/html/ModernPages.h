#pragma once

#include "project/Project.h"

#include <QString>
#include <QStringList>

// The additions of pages made for today's browsers and phones, each behind
// its own setting; with every one of them off the pages are as they always
// were.

// The style sheet lines of FitPages: pictures scale down to the width of the
// screen keeping their aspect ratio (the width and height attributes stay,
// so the layout does not jump while they load), wide tables give way, the
// thumbnail table reflows into as many columns as fit once the screen is
// narrower than it, and links and lists are at least 44 x 44 CSS pixels on
// touch screens. Empty when FitPages is off.
QStringList FitPagesCss(const TProject &project);

// The screen width below which the thumbnail table and the navigation bars
// would not fit, in CSS pixels.
int NarrowScreenWidth(const TProject &project);

// Where the keys of KeyboardPaging go on a page: addresses as they stand in
// the page's links, empty for a key that does nothing there.
struct TPagingKeys
{
    QString First, Previous, Next, Last, Gallery;
};

// One line of script: the left and right arrows go to the previous and
// next page, Home and End to the first and last, Escape to the gallery;
// nothing happens while a form field has the keyboard or with a modifier
// key. Empty when KeyboardPaging is off.
QString KeyboardPagingScript(const TProject &project, const TPagingKeys &keys);
// The same for the slideshow, whose keys call its own functions.
QString SlideShowPagingScript(const TProject &project);

// The attributes ModernImages gives a thumbnail (lazy loading, asynchronous
// decoding) and the main picture of a page (asynchronous decoding), each
// with its leading blank; empty when ModernImages is off.
QString ThumbImageAttributes(const TProject &project);
QString MainImageAttributes(const TProject &project);
