#pragma once

#include <QString>

// Which progress label of the build a report goes to.
enum class TProgressKind : int { Images = 1, Thumbs = 2, ImagePages = 3, ThumbPages = 4, StyleSheet = 5 };

// What the image and thumbnail stages are doing: the status bar's first
// panel.
enum class TBuildStatus { ProcessingImage, CreatingThumbnail, Ready };

// The answers to "overwrite this file?".
enum class TOverwriteAnswer { Yes, No, YesToAll, NoToAll };

// The words of the build, made here so that every host shows the same.
// A progress label: "Creating Image - 3/10 ..." while working, "Created
// 8/10 Images." when done, current then being how many were made.
QString ProgressText(TProgressKind kind, int current, int total, bool done);
// "Status: Processing Image...", "Status: Creating Thumbnail", "Status: Ready".
QString StatusText(TBuildStatus status);
// The second panel: "File: " and the name, or empty when there is none.
QString CurrentFileText(const QString &fileName);
// "Do you want to cancel the job?"
QString CancelQuestion();

// What the build needs from whoever runs it: the window or the terminal.
// The build driver keeps the order, conditions and messages of the build;
// only the host differs. Every call comes from the build's own thread.
// Cancelling is asked for through the request's atomic flag, which the host
// sets (Escape, Ctrl+C) from any thread.
class BuildHost
{
public:
    virtual ~BuildHost() = default;

    // A command begins: every progress label shows "N/A".
    virtual void ClearProgress() = 0;
    virtual void ShowProgress(TProgressKind kind, int current, int total, bool done) = 0;
    virtual void ShowStatus(TBuildStatus status) = 0;
    // The file a stage works on (its name without folder); empty when the
    // stage has ended.
    virtual void ShowCurrentFile(const QString &fileName) = 0;
    virtual bool AskYesNo(const QString &text) = 0;
    // The user asked to stop: true to cancel the build (CancelQuestion).
    virtual bool AskCancel() = 0;
    virtual TOverwriteAnswer AskOverwrite(const QString &fileName) = 0;
    virtual void ShowInfo(const QString &text) = 0;
    virtual void ShowError(const QString &text) = 0;
    // Something the build changed or left out on its own and goes on
    // without (a setting brought into its range); shown as information
    // unless the host has a place for warnings.
    virtual void ShowWarning(const QString &text) { ShowInfo(text); }
};
