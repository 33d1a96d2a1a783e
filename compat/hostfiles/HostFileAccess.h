// Who may read and write a host file that replaces another: the desktop's
// files and the emulated handheld's, which are host files too.
#pragma once

// Gives the new file `made`, still empty and its owner's alone, the access
// of the old file `old`: its owner, its group, its permissions and its
// access ACL, so that nobody may read the new content who could not read the
// old. A group that cannot be kept costs the permissions that group and the
// others did not both have. False, with errno, when that access cannot be
// given (another user's file, whose owner this user cannot keep, or an ACL
// that cannot be set or cannot follow the group); the new file must then go.
bool GiveAccessOf(int made, int old);
