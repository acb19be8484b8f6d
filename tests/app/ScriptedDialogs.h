#pragma once

#include "app/Dialogs.h"

#include <QDialog>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <deque>
#include <functional>

// The dialogs of the window's tests: every box and dialog is recorded and
// answered from a script, at once, on the thread that shows it. A box with
// no scripted answer gets its escape button (the safe answer) and is
// counted as unexpected.
class TScriptedDialogs : public TDialogs
{
public:
    struct TBox
    {
        TMessageKind Kind;
        QString Text;
        TMessageButtons Buttons;
    };

    TMessageButton ShowDialog(const QString &text, TMessageKind kind, TMessageButtons buttons,
                              TMessageButton escape) override
    {
        Boxes.push_back({kind, text, buttons});
        if (OnBox)
            OnBox(Boxes.back());
        if (kind == TMessageKind::Information || kind == TMessageKind::Error || kind == TMessageKind::Warning) {
            if (buttons == TMessageButtons(TMessageButton::Ok))
                return TMessageButton::Ok;
        }
        if (Answers.empty()) {
            ++Unexpected;
            return escape;
        }
        const TMessageButton answer = Answers.front();
        Answers.pop_front();
        return answer;
    }
    QString OpenFileName(const TFileDialogArgs &args) override
    {
        FileDialogs.push_back(args);
        return Next(OpenFiles);
    }
    QStringList OpenFileNames(const TFileDialogArgs &args) override
    {
        FileDialogs.push_back(args);
        if (OpenFileLists.empty())
            return {};
        QStringList files = OpenFileLists.front();
        OpenFileLists.pop_front();
        return files;
    }
    QString SaveFileName(const TFileDialogArgs &args) override
    {
        FileDialogs.push_back(args);
        return Next(SaveFiles);
    }
    QString BrowseForFolder(const QString &, const QString &) override { return Next(Folders); }
    std::optional<QColor> ChooseColor(const QColor &) override { return std::nullopt; }
    std::optional<QString> InputText(const QString &, const QString &, const QString &) override
    {
        return std::nullopt;
    }
    // The dialog's result: Rejected unless OnModal accepts it.
    int ShowModal(QDialog &dialog) override
    {
        Modals << dialog.objectName();
        dialog.setResult(QDialog::Rejected);
        if (OnModal)
            OnModal(dialog);
        return dialog.result();
    }
    bool OpenUrl(const QUrl &url) override
    {
        Urls << url;
        return UrlsOpen;
    }

    // The texts of the boxes shown so far.
    QStringList Texts() const
    {
        QStringList texts;
        for (const TBox &b : Boxes)
            texts << b.Text;
        return texts;
    }

    std::deque<TMessageButton> Answers;
    std::deque<QString> OpenFiles, SaveFiles, Folders;
    std::deque<QStringList> OpenFileLists;
    std::vector<TBox> Boxes;
    std::vector<TFileDialogArgs> FileDialogs;
    QStringList Modals;
    QList<QUrl> Urls;
    bool UrlsOpen = true;
    int Unexpected = 0;
    // Called with every box as it is shown, before it is answered.
    std::function<void(const TBox &)> OnBox;
    std::function<void(QDialog &)> OnModal;

private:
    static QString Next(std::deque<QString> &script)
    {
        if (script.empty())
            return QString();
        QString s = script.front();
        script.pop_front();
        return s;
    }
};
