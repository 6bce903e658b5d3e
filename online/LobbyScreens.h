// PLACEHOLDER: the LAN and direct-IP lobby screens are built with the
// lobby's own work; until they land these plain pages stand in.
#pragma once

#include "online/LobbyShell.h"

class LANLobbyShell : public CLobbyShell {
public:
    LANLobbyShell() : CLobbyShell("LAN Lobby") {}
};

class DirectIPLobbyShell : public CLobbyShell {
public:
    DirectIPLobbyShell() : CLobbyShell("Direct IP Lobby") {}
};
