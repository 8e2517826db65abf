#pragma once
// The close button's rule read from the catalogue's Install table: hide to
// the tray only when the last row reads 1; any failure to read quits.
#include "client/core/catalog.h"
#include "client/core/main_frame_rules.h"

namespace zuvo::client {

CloseAction DecideClose(const CloseSetting& setting);

}  // namespace zuvo::client
