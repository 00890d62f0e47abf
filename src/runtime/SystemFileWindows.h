#pragma once

// The part of the Windows file calls that its tests reach directly.

// The input/output error code for a Windows system error code (as GetLastError
// gives it): the system's own code, with two exceptions. A full disk gives 101
// (disk full), for ERROR_DISK_FULL and ERROR_HANDLE_DISK_FULL alike, so that it
// has its message; and 0, a failure the system gave no code for, gives 31
// (ERROR_GEN_FAILURE), since 0 means success to the caller.
int InOutErrorCode(unsigned long systemError);
