// The holes of a copy are shown on a tmpfs where the temporary folder's file
// system keeps none, with the file operations' helper.
#include "files/tmpfs_mount.cpp"
