#pragma once

// The checks the fuzz targets run on one input each. The same functions run
// in the normal test suite over the seed corpora and over every input the
// fuzzers found (FuzzCasesTest.cpp), so a finding, once fixed, stays fixed.
//
// A check throws TFuzzFinding when the code under test does something it
// must not (a round trip that changes the data, an error of the wrong kind);
// crashes and memory errors show as such.

#include <QByteArray>
#include <QString>

#include <stdexcept>

class TFuzzFinding : public std::logic_error
{
public:
    explicit TFuzzFinding(const QString &what)
        : std::logic_error(what.toStdString())
    {}
};

using TFuzzCheck = void (*)(const QByteArray &input);

// One per fuzz target; the name is the target's, the folder of its corpus.
struct TFuzzTarget
{
    const char *Name;
    TFuzzCheck Check;
};

// Project file: open, save, open again: the same settings and file list.
void CheckProjectFile(const QByteArray &input);
// Colour templates file: load, save, load again: the same templates.
void CheckColorTemplates(const QByteArray &input);
// RTF: read (and turn into HTML), write, read again: the same document.
void CheckRtf(const QByteArray &input);
// Base64: any text encodes and decodes back; what decodes encodes back.
void CheckBase64(const QByteArray &input);
// Bottom title: any stored title decodes or is refused as damaged; any text
// scrambles and unscrambles back.
void CheckBottomTitle(const QByteArray &input);
// Picture headers: the picture source, the size reader and the picture
// format check agree and stay within their limits.
void CheckImageHeader(const QByteArray &input);
// set: a value the command line accepts is stored as it was checked and
// accepted again as it is shown.
void CheckSetValue(const QByteArray &input);

// Every target, for the test suite.
const TFuzzTarget *FuzzTargets(int &count);
