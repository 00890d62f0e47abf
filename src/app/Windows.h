#pragma once

#include <functional>

class TApplication;

// The program's five windows, from start-up to the end: the one place that
// knows their order. The program, the GUI tests and the benchmarks start and
// end them through this pair.

// Creates the editor (Form1, the main window), the save window (Form2), the
// runner (Form3, which shows itself), the colour chooser (Form4) and the author
// window (Form5), in that order. A window's reference is set only once its
// constructor has returned: while a window is being built, its own reference
// and those of the windows after it are still null, so a constructor and the
// creation handler it runs may reach only the windows created before it (the
// runner's FormCreate hides Form1). `created`, when given, runs after each
// window with its name ("Form1" to "Form5").
void CreateWindows(TApplication& application,
                   const std::function<void(const char* window)>& created = {});

// Deletes the five windows in the reverse order, sets their references back to
// null and puts the colour setting back to its start, so that CreateWindows
// can start the program's windows again as new.
void DeleteWindows();
