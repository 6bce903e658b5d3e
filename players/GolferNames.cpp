/*
 * Builds the names that screens show for golfers and the keys that tell golfers apart. A golfer's
 * player comes from the alias stored with it or from the network, and is added when another golfer
 * in the list has the same name. Keys compare name and machine, so they still match after the
 * golfer objects have been rebuilt.
 */
#include "players/GolferNames.h"

#include <strings.h>

#include "engine/GameSettings.h"
#include "engine/GolfCommand.h"
#include "engine/NetworkCommand.h"
#include "engine/Player.h"

namespace golfernames {
namespace {

constexpr size_t kAliasBuffer = 28;

std::string AliasOf(NetworkCommand& network, int client) {
    if (client < 0) return {};
    // The zeroed buffer reads as an empty name if nothing is written, and the last byte is forced
    // to zero so the string ends within the 28 bytes.
    char alias[kAliasBuffer] = {};
    network.GetPlayerAlias(alias, client);
    alias[sizeof alias - 1] = '\0';
    return alias;
}

}  // namespace

std::string OwnerName(const CPlayer* golfer) {
    if (!golfer) return {};
    const std::string stored = golfer->GetAlias() ? golfer->GetAlias() : "";
    if (golfer->IsRemote()) return stored;
    NetworkCommand network;
    const std::string here = AliasOf(network, network.GetClientId(-1));
    // A local golfer takes the alias in use here and falls back on its stored one when that is
    // empty.
    return here.empty() ? stored : here;
}

std::string Shown(const CPlayer* golfer, const PlayerReference::Array* golfers, size_t maxLength) {
    if (!golfer) return {};
    const std::string name = golfer->GetName();
    bool repeated = false;
    for (int i = 0; golfers && i < golfers->GetSize() && !repeated; ++i) {
        const PlayerReference* ref = golfers->GetAt(i);
        const CPlayer* other = ref ? ref->GetPlayer() : nullptr;
        // The pointer test keeps the golfer from counting as its own double.
        repeated = other && other != golfer && strcasecmp(other->GetName(), name.c_str()) == 0;
    }
    if (!repeated) return name;
    std::string owner = OwnerName(golfer);
    constexpr size_t kBrackets = 3;  // " (" and ")"
    if (maxLength > 0) {
        if (name.size() + kBrackets >= maxLength) return name;
        // With maxLength 12, "Alex" takes 4 and the brackets 3, leaving 5 characters, so "Robin"
        // fits whole. A name of 9 characters has already returned alone above, since 9 + 3 reaches
        // 12.
        owner = owner.substr(0, maxLength - name.size() - kBrackets);
    }
    return owner.empty() ? name : name + " (" + owner + ")";
}

std::string Shown(const CPlayer* golfer, size_t maxLength) {
    CGameSettings* settings = CSystemCommand().GetGameSettings();
    return Shown(golfer, settings ? settings->GetSelectedPlayers() : nullptr, maxLength);
}

Key KeyOf(const CPlayer* golfer) {
    Key key;
    if (!golfer) return key;
    key.name = golfer->GetName();
    key.remote = golfer->IsRemote();
    // Local golfers share owner 0, and Is compares the owner for remote ones alone.
    key.owner = key.remote ? static_cast<int>(golfer->remoteId) : 0;
    return key;
}

bool Is(const Key& key, const CPlayer* golfer) {
    if (!golfer || key.name != golfer->GetName() || key.remote != golfer->IsRemote()) return false;
    return !key.remote || key.owner == static_cast<int>(golfer->remoteId);
}

std::string LeavingPlayerName(NetworkCommand& network, int client, const PlayerReference::Array* golfers) {
    const std::string known = AliasOf(network, client);
    if (!known.empty()) return known;
    for (int i = 0; golfers && i < golfers->GetSize(); ++i) {
        const PlayerReference* ref = golfers->GetAt(i);
        const CPlayer* p = ref ? ref->GetPlayer() : nullptr;
        if (p && p->IsRemote() && static_cast<int>(p->remoteId) == client && p->GetAlias() && p->GetAlias()[0])
            return p->GetAlias();
    }
    return {};
}

}  // namespace golfernames
