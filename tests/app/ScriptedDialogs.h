#pragma once

#include "app/dialogs/Dialogs.h"

#include <QColor>
#include <QDialog>
#include <QFont>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <deque>
#include <functional>
#include <optional>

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
    std::optional<QColor> ChooseColor(const QColor &initial) override
    {
        ColorDialogs << initial;
        return Next(Colors);
    }
    std::optional<QString> InputText(const QString &caption, const QString &prompt, const QString &text) override
    {
        InputBoxes << (caption + u'|' + prompt + u'|' + text);
        return Next(Inputs);
    }
    std::optional<QFont> ChooseFont(const QFont &initial) override
    {
        FontDialogs << initial;
        return Next(Fonts);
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
    // Answers of the colour, input and font dialogs; nullopt (or none left)
    // cancels.
    std::deque<std::optional<QColor>> Colors;
    std::deque<std::optional<QString>> Inputs;
    std::deque<std::optional<QFont>> Fonts;
    // What they were opened with (input boxes: "caption|prompt|text").
    QList<QColor> ColorDialogs;
    QStringList InputBoxes;
    QList<QFont> FontDialogs;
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
    template<typename T> static std::optional<T> Next(std::deque<std::optional<T>> &script)
    {
        if (script.empty())
            return std::nullopt;
        const bool answered = script.front().has_value();
        T answer = answered ? *script.front() : T();
        script.pop_front();
        if (!answered)
            return std::nullopt;
        return answer;
    }
};
