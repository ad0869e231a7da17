// Host front end: public interface.
#pragma once

// ---- stack-use profile ----

// The front end's stack-use profile as one JSON object; returns its length.
int stack_profile_json(char* buffer, int size);

// ---- netplay entry points (inactive in this system) ----

int psx_netplay_is_resimulating();
