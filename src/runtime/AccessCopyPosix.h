#pragma once

#include <sys/stat.h>

// The copy of a file's access onto the file written to replace it: the owner
// and group, the access control list, the user's extended attributes and the
// mode, so that the replacement is readable and writable by exactly those who
// could read and write the earlier file. These calls decide what is carried
// and in which order, and whether a failure to carry it fails the save; when
// they are called, with which descriptors, and what an error number becomes
// are left to the write paths in SystemFilePosix.cpp.

// Gives the new file open as `descriptor` the owner and group of the earlier
// file, of status `replaced`, and tells whether it has them now. Only root
// can give a file away, and only to a group of the user's own can a user
// give it; where they cannot be kept, the earlier file is written in place
// instead. Changing them clears the set-user and set-group bits, so this
// comes before TakePermissionsOf.
bool TakeOwnerOf(int descriptor, const struct stat& replaced);

// Gives the new file open as `descriptor` the access control list, the
// user's extended attributes and the permissions of the earlier file open as
// `earlier`, of status `replaced`; an access control list the new file took
// from its folder goes where the earlier file had none. All of it must be
// carried, or the save fails. 0 or the error number.
int TakePermissionsOf(int descriptor, int earlier, const struct stat& replaced);

// Gives the written file open as `descriptor` the mode of the earlier file
// open as `earlier` once more, and flushes the change like the text: writing
// clears the set-user and set-group bits of a file when the user may not keep
// them, so those TakePermissionsOf gave are lost by then. 0 or the error
// number.
int TakeModeAgain(int descriptor, int earlier);
