// Commands that are not bound to the kernel: the network connection and the
// overhead render view share this base.
#pragma once

#include <cstdint>

class DCommand {
public:
    DCommand();
    DCommand(const DCommand&) = default;
    DCommand& operator=(const DCommand&) = default;
    virtual ~DCommand();

private:
    int32_t value = 0;
};

// The engine's network connection, selected by its connection id.
class NetworkCommand : public DCommand {
public:
    NetworkCommand();
    NetworkCommand(const NetworkCommand&) = default;
    NetworkCommand& operator=(const NetworkCommand&) = default;
    ~NetworkCommand() override;

    int GetConnectionId() const { return connectionId; }

private:
    int32_t connectionId = 0;
    int32_t value = 0;
};
