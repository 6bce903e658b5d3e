// What the lobby reads of a report's packet: data words 0 and 1 and the text
// from byte 8, and the room of a search request record. Only the bytes held
// are read; a text never exceeds its limit and never holds a line break or
// another control character.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/NetworkPacket.h"
#include "fuzz/support/FuzzSupport.h"
#include "online/LobbyShell.h"

namespace {

std::vector<uint8_t> Report(int32_t w0, int32_t w1, const std::string& text) {
    std::vector<uint8_t> data(8 + text.size() + 1, 0);
    std::memcpy(data.data(), &w0, 4);
    std::memcpy(data.data() + 4, &w1, 4);
    std::memcpy(data.data() + 8, text.data(), text.size());
    return data;
}

void CheckText(const std::string& text, size_t max) {
    if (text.size() > max) std::abort();
    for (char c : text)
        if (static_cast<unsigned char>(c) < 32 || c == 127) std::abort();
}

}  // namespace

void WriteSeeds(fuzz::Seeds& seeds) {
    seeds.Add("chat", Report(0, 0, "Morgan:  anyone for skins?"));
    seeds.Add("private", Report(1, 0, "Priya:  psst"));
    seeds.Add("invitation", Report(0, 5, "Evening Round"));
    seeds.Add("short", std::string("\x01\x00\x00", 3));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    NetworkPacket packet(1, 0, static_cast<unsigned long>(size), const_cast<uint8_t*>(data));
    int32_t w0 = 0, w1 = 0;
    std::string text;
    for (size_t max : {size_t(35), size_t(255)}) {
        bool read = lobby::ReadLobbyPacket(&packet, &w0, &w1, &text, max);
        if (read != (size >= 8)) std::abort();
        if (read) CheckText(text, max);
    }
    // A search request record is at least 71 bytes; the room is read from its 40.
    std::vector<uint8_t> record(106, 0);
    if (size) std::memcpy(record.data(), data, std::min(size, record.size()));
    CheckText(lobby::SearchRequestRoom(record.data()), lobby::kGameNameBytes - 1);
    return 0;
}
