// The flash-update library's lines that belong to this library's event log:
// the option-ROM update path's and the interface VPD readers' (unit cnaVpd).
#pragma once

// Installed at attach, removed at detach.
void cnaInstallFlashLogSink();
void cnaRemoveFlashLogSink();
