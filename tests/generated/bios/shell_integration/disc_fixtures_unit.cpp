// The disc fixtures of the CD-ROM tests (ISO9660 images made with xorriso), built into this
// test program too.
#include "cdrom/disc_fixtures.cpp"
