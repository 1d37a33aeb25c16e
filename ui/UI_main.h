// The UI module's entry: what it does when the host loads and unloads it and opens a
// document, its AutoLISP function table and its command table in the group "MDLX".
#pragma once

// The group under which the module's commands are registered.
#define MDLX_COMMAND_GROUP L"MDLX"

// The help file in the module directory, and its topics.
#define MDLX_HELP_FILE L"Mirandolex.chm"
#define MDLX_HELP_TOPIC(path) MDLX_HELP_FILE L"::/mirandolex-documentation/" path
