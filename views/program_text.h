#pragma once

// The sample program whose run the demonstration shows: the one text that fills the
// program-text box, from which the code listing is built.

#include <QString>
#include <QStringList>

// The 15 lines, every character as it is, trailing blanks and the tab of line 10 included.
QStringList SampleProgramLines();
// The same lines joined by line breaks, without a break after the last one.
QString SampleProgramText();
