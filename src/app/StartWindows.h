#pragma once

// What the program does at its start on Windows alone.

// Tells the installer and the uninstaller, which cannot replace or remove a
// running zet.exe, that the program runs: it holds the named mutex
// RunningMutexName, which every session on the machine can see, until it
// ends.
inline constexpr const wchar_t* RunningMutexName = L"Global\\ZET.Running";
void AnnounceRunning();

// Started in the folder of its own executable, as the Start-menu entry starts
// it (in the install folder, where no test of a user belongs), the program
// works in the user's Documents as the shell resolves that known folder for
// the user who starts it: wherever the system keeps it, OneDrive's folder or a
// school's network home included. Started from any other folder, it keeps
// that folder, as the place its user chose.
void MoveToDocumentsFromProgramFolder();
