#pragma once

class TDialogs;
class TInstanceFiles;
class TProjectDocument;

// What the pages of the window share: the open project, the dialogs, and
// the files of the running instance.
struct TPageContext
{
    TProjectDocument &Document;
    TDialogs &Dialogs;
    TInstanceFiles &Files;
};
