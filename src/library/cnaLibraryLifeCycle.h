// The library's attach and detach, run as the shared object's constructor and
// destructor. Exposed so a test can run them again in one process.
#pragma once

bool cnaProcessAttach();
void cnaProcessDetach();
