#pragma once

#include <QString>

// What the build needs from whoever runs it: the window or the terminal.
// The build driver keeps the order, conditions and messages of the build;
// only the host differs. Every call comes from the build's own thread.
class BuildHost
{
public:
    enum class TOverwriteAnswer { Yes, No, YesToAll, NoToAll };

    // Progress kinds.
    enum TProgressKind { pkImages = 1, pkThumbs = 2, pkImagePages = 3, pkThumbPages = 4, pkStyleSheet = 5 };

    virtual ~BuildHost() = default;

    virtual void ShowProgress(int kind, int current, int total, bool done) = 0;
    virtual void SetStatus(int panel, const QString &text) = 0;
    virtual bool AskYesNo(const QString &text) = 0;
    virtual TOverwriteAnswer AskOverwrite(const QString &fileName) = 0;
    virtual void ShowInfo(const QString &text) = 0;
    virtual void ShowError(const QString &text) = 0;
    // The Escape poll: true once the user asked to stop.
    virtual bool CancelRequested() = 0;
    virtual void ImagesChanged() = 0;
    virtual void ThumbsChanged() = 0;
    // Shows the finished gallery's first page (the ShowWhenReady choice).
    virtual void OpenInBrowser(const QString &path) { (void)path; }
};
