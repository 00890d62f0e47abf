#pragma once

// Qt's offscreen platform, on which the GUI tests and the benchmarks run,
// reports the features it lacks on every window; those lines say nothing
// about the program. Installs a message handler that leaves them out and
// passes every other line on. Call it before the QApplication is created.
void FilterOffscreenNoise();
