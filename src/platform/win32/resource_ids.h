#pragma once
// The numbers of the programs' resources, for their resource scripts and the window alike.

#define KESTROVA_ICON_ID 1
