#pragma once

#include <QString>

class TDialogs;

// The help pages: one HTML page per topic number in the data folder's
// "help" folder, shown in the browser.
class THelp
{
public:
    explicit THelp(TDialogs &dialogs);

    // The folder of the help pages, with a trailing separator.
    static QString Folder();
    // The page of a topic ("topic-1011.html", which leads to its part of
    // the help).
    static QString TopicFile(int topic);

    // Opens the topic's page in the browser. A missing help folder or page,
    // or a browser that cannot be started, is reported in an error box.
    void ShowTopic(int topic);

private:
    TDialogs &fDialogs;
};
