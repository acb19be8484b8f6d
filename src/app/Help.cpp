/*
 * Finds the help pages as numbered HTML files in the help folder under DataDir() and opens one in
 * the browser through the shared TDialogs. Every failure is reported in an error box.
 */
#include "app/Help.h"

#include "app/dialogs/Dialogs.h"
#include "project/DataDir.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

THelp::THelp(TDialogs &dialogs)
    : fDialogs(dialogs)
{}

QString THelp::Folder()
{
    return DataDir() + QStringLiteral("help") + QDir::separator();
}

QString THelp::TopicFile(int topic)
{
    // Example: topic 1011 gives Folder() + "topic-1011.html". Folder() ends in a separator, so the
    // file name is appended as is.
    return Folder() + QStringLiteral("topic-%1.html").arg(topic);
}

void THelp::ShowTopic(int topic)
{
    QString page = TopicFile(topic);
    if (!QFileInfo::exists(page)) {
        // A topic without a page of its own is shown from the start.
        page = TopicFile(1000);
        if (!QFileInfo::exists(page)) {
            fDialogs.ShowError(QStringLiteral("The help pages cannot be found: %1 is missing. Installing Lumafold "
                                              "again puts them back.")
                                   .arg(QDir::toNativeSeparators(Folder())));
            return;
        }
    }
    // OpenUrl returning false is taken to mean that no browser started; the page path is then
    // reported with native separators.
    if (!fDialogs.OpenUrl(QUrl::fromLocalFile(page)))
        fDialogs.ShowError(QStringLiteral("No web browser could be started to show the help page %1.")
                               .arg(QDir::toNativeSeparators(page)));
}
