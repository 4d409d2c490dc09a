// The engine suite mounts tmpfs volumes too, with the file operations' helper.
#include "files/tmpfs_mount.cpp"
