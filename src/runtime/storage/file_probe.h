#pragma once

#include <QString>

// What stands at the path of a table file, told before anything opens it:
// a folder, a named pipe or a broken link must be named as such, and never
// be created through or waited on.
namespace FileProbe {

enum class Kind {
    Missing,  // nothing there: the file may be created
    Regular,  // a file, directly or through a link
    Directory,
    Special,       // a named pipe, socket or device
    DanglingLink,  // a link to something that is not there
    LoopingLink,   // links that lead round in a circle
    Unreachable,   // the system refuses to look (a folder without access)
};

Kind kind(const QString& path);
// Why no table can be kept there, in words for the user; empty for Missing
// and Regular.
QString refusal(Kind kind, const QString& path);

}  // namespace FileProbe
