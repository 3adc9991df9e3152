#pragma once
// The program's stored files, puzzle files and options.inf, as the file system holds them.
//
// Reading opens without blocking and takes only regular files, so a FIFO or a device put in
// a file's place cannot freeze the program.
//
// A save makes the whole content in memory first, so a writer that fails changes no file. It
// opens the folder once; what it learns of the file it replaces (owner, group, mode, links,
// ACL, extended attributes) is read through that folder's handle, which the temporary and the
// rename use too, never through a path looked up again. A name that is a symbolic link stays
// one: the save follows the links of the last name itself, a link at a time, each read from
// its own folder's handle, and replaces the file at the chain's end, or creates it where the
// chain ends at nothing. The folders along each path are the kernel's to resolve, under its
// own protected_symlinks setting.
//
// In a sticky folder every user may write, as /tmp, the save guards names as the kernel's
// protected_symlinks and protected_regular do when they are on, whatever the system's
// settings: a link there that neither the saver nor the folder's owner owns is not followed,
// and such a regular file is not written, so nothing another user plants there takes a save.
// The saver may write a file the kernel lets it open for writing, but for a file without a
// write bit, which not even root writes. A new file gets what a plain create of it gets: the
// umask, or the folder's default ACL.
//
// The save is atomic where the new file keeps all the old one had: a temporary of the save's
// own beside it, written whole, given the old file's owner, group, extended attributes, ACL
// and mode, synced, renamed over it, and the folder synced after where it may be listed. A
// failed save then changes nothing, readers see the old file or the new one whole, saves of
// the same name at once never mix, and nothing planted under a temporary's name blocks or
// redirects a save. Attributes no copy carries (the kernel's own, by the system's list) are
// left to the kernel, and trusted ones, which only root sees, are not kept by a user's save.
// Nor are inode flags (chattr +d, +A, +S, +c): the new file has the flags a new file in the
// folder gets.
//
// Elsewhere the save writes in place, as a plain write of the name does: where the saver may
// not give the new file the old one's owner or group (another user's file written through its
// group or other bits) or one of its attributes; where the file has other names (they all see
// the new content); where the folder takes no temporary (a folder the saver may not write, a
// name too long for a temporary beside it, a file system without the space or inodes to
// create one, as GLib does) or no rename over the file (another user's file in a sticky
// folder, a file mounted on its name); and where the folder's flags say it keeps every name
// made in it (append-only), so no temporary is made there at all. The file keeps all it had.
// The save locks it against the program's other saves of it, waiting up to 2 s for them, or
// for another program's lock of it, and then refusing; it reserves the new length, so a full
// disk refuses before a byte is changed (a file system that reserves nothing is written
// unreserved), then writes, truncates and syncs. A crash or a failing disk in the middle of it
// can leave the file torn, as it can a plain write; this happens only where the atomic save
// would have lost something.
//
// A temporary is no wider than its target: only the saver may read a replaced file's until it
// has all the old one had, and a new file's is created as the file itself would be. It is
// locked while its save lives, so a killed save's temporary goes with the next save of the
// name by anyone who may open it: its saver, or root. Another user's private temporary cannot
// be proved dead and stays, as does every one in a folder that may not be listed, which is
// never swept. A refused save writes one line to the diagnostic log: the name, why, and the
// system's error where there is one, or else what the name is (a folder, not a regular file).

#include <cstdio>
#include <functional>
#include <string>

class FileWriter;

// An open stream on the regular file at `path`, or null.
FILE* openStoredFile(const char* path);

// Writes `path` anew through `write`; false when the file may not be written, `write` fails
// or the file system refuses, the old file as it was but where an in-place write failed
// midway.
bool replaceStoredFile(const std::string& path, const std::function<bool(FileWriter&)>& write);

// The log line of a refused save of `name`.
void logUnsavedFile(const std::string& name, const char* why);
