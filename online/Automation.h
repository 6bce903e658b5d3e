// The automation objects handed to the online-play module: the game object
// (IGameInterface) and its two children that edit the next game's settings
// (IGameSettings) and the selected golfer (IPlayerSettings). Each is a dual
// interface: the C++ members below, and IDispatch with the dispatch ids of
// the type library (0x60020000 onwards in declaration order; a property's put
// takes the next number's slot but keeps its get's id).
#pragma once

#include <string>

#include "platform/com.h"

// Interface ids of the type library VO2003Lib.
extern const IID IID_IGameInterface;
extern const IID IID_IGameSettings;
extern const IID IID_IPlayerSettings;

constexpr HRESULT DISP_E_TYPEMISMATCH = static_cast<HRESULT>(0x80020005u);
constexpr HRESULT DISP_E_BADPARAMCOUNT = static_cast<HRESULT>(0x8002000Eu);

struct IGameInterface : IDispatch {
    virtual HRESULT SetHostIP(BSTR addresses) = 0;
    virtual HRESULT SetHostPort(int port) = 0;
    virtual HRESULT Play() = 0;
    virtual HRESULT Quit() = 0;
    virtual HRESULT Disconnect() = 0;
    virtual HRESULT PlaySound(int soundId) = 0;
    virtual HRESULT get_GameSettings(IDispatch** pVal) = 0;
    virtual HRESULT get_PlayerSettings(IDispatch** pVal) = 0;
    virtual HRESULT get_GetCourseName(int index, BSTR* pCourseName) = 0;
    virtual HRESULT get_GetCourseGuid(int index, BSTR* pCourseGuid) = 0;
    virtual HRESULT get_GetCourseNameFromGuid(BSTR courseGuid, BSTR* pCourseName) = 0;
    virtual HRESULT get_GetCourseDescriptionFromGuid(BSTR courseGuid, BSTR* pDescription) = 0;
    virtual HRESULT get_GetGameDescriptionFromId(int playType, BSTR* pDescription) = 0;
    virtual HRESULT get_GetCourseImagePath(BSTR courseGuid, BSTR* pImagePath) = 0;
    virtual HRESULT get_IsStockCourse(BSTR courseGuid, int* pStock) = 0;
    virtual HRESULT IsSoundOn(int* pSound) = 0;
    virtual HRESULT MusicVolume(int* pSound) = 0;
    virtual HRESULT JoinGame(BSTR addresses, int port, IDispatch* callback) = 0;
    virtual HRESULT SetGameHost(int host) = 0;
    virtual HRESULT RestoreGameState() = 0;
    virtual HRESULT get_BrowserState(BSTR* pVal) = 0;
    virtual HRESULT put_BrowserState(BSTR value) = 0;
    virtual HRESULT DebugPrint(LONG channel, BSTR message) = 0;
    virtual HRESULT Stop() = 0;
    virtual HRESULT get_UserName(BSTR* pVal) = 0;
    virtual HRESULT put_UserName(BSTR value) = 0;
    virtual HRESULT get_TeamName(BSTR* pVal) = 0;
    virtual HRESULT put_TeamName(BSTR value) = 0;
    virtual HRESULT get_Score(int* pVal) = 0;
    virtual HRESULT get_RemoteScore(int* pVal) = 0;
    virtual HRESULT GetLocalizedText(int bank, BSTR msg, BSTR* pVal) = 0;
    virtual HRESULT goWander(BSTR url) = 0;
    virtual HRESULT Ready() = 0;
    virtual HRESULT get_Utils(IDispatch** pVal) = 0;
};

struct IGameSettings : IDispatch {
    virtual HRESULT SetUserName(BSTR userName) = 0;
    virtual HRESULT SetCourse(BSTR courseGuid) = 0;
    virtual HRESULT SetGreensCondition(int greenType) = 0;
    virtual HRESULT SetRoughLength(int roughType) = 0;
    virtual HRESULT SetSkyType(int skyType) = 0;
    virtual HRESULT SetWindSpeed(int windType) = 0;
    virtual HRESULT SetTypeOfPlay(int playType) = 0;
    virtual HRESULT SetTeeType(int teeType) = 0;
    virtual HRESULT SetNumberOfHoles(int holeType) = 0;
    virtual HRESULT SetMulligansAllowed(int numMulligans) = 0;
    virtual HRESULT SetGimmieDistance(int gimmieDistance) = 0;
    virtual HRESULT SetPinPlacement(int pinType) = 0;
    virtual HRESULT SetTournamentSetting(int enable) = 0;
    virtual HRESULT SetAllowReadyPlay(int enable) = 0;
    virtual HRESULT SetUseHandicaps(int enable) = 0;
    virtual HRESULT SetUseSideGame(int sideGameType, int enable, int points) = 0;
    virtual HRESULT SetSkinsDistribution(int type, int purseTotal) = 0;
};

struct IPlayerSettings : IDispatch {
    virtual HRESULT SetPlayerName(BSTR playerName) = 0;
    virtual HRESULT SetGroupOrder(int orderNum) = 0;
    virtual HRESULT SetSwing(int type) = 0;
    virtual HRESULT SetAbility(int type) = 0;
    virtual HRESULT get_GetSwing(int* pVal) = 0;
    virtual HRESULT get_GetAbility(int* pVal) = 0;
};

namespace automation {

// Values the setters accept; anything else is refused with E_INVALIDARG and
// changes nothing.
constexpr int kMinHolesType = 1, kMaxHolesType = 3;        // front nine, back nine, eighteen
constexpr int kMaxPinType = 3;                             // pin difficulty 0..3
constexpr int kMaxSkinsType = 2;                           // even, rising, thirds
constexpr int kMaxAbility = 4;                             // AbilityLevel
constexpr int kMaxTeeType = 4;                             // TeeType
constexpr int kMaxGroupOrder = 7;
constexpr int kMaxTypeOfPlay = 15;                         // the TOP_ codes
constexpr int kSideGameTypes = 13;                         // BET_TYPES 0..12
// A swing value is exactly one of the control methods.
bool IsSwingMethod(int type);
// An interface sound id the engine plays.
bool IsInterfaceSound(int soundId);
// The side-game flag bit of a side-game type 0..12 (0 outside).
unsigned long SideGameFlag(int sideGameType);
// http:// or https:// followed by a host, no blanks or control characters.
bool IsWebAddress(const std::string& url);

// The browser state carried from one game object to the next.
std::string SavedBrowserState();
void ResetSavedBrowserState();

// What the module made this machine in the next online game through the
// server address it set: the host (no address) or a joiner of the host at
// that address; unknown until an address is set.
enum class OnlineRole { kUnknown, kHost, kJoiner };
OnlineRole NextOnlineRole();
// The host address the module set for a joiner (empty for a host).
std::string NextOnlineHostAddress();
void ResetOnlineRole();

}  // namespace automation

class JXGameSettings;
class JXPlayerSettings;

class JXGameInterface final : public IGameInterface {
public:
    // One reference, held by the creator.
    static JXGameInterface* Create();

    HRESULT QueryInterface(REFIID iid, void** object) override;
    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT GetTypeInfoCount(UINT* count) override;
    HRESULT GetTypeInfo(UINT index, LCID lcid, IUnknown** typeInfo) override;
    HRESULT GetIDsOfNames(const char* const* names, UINT count, DISPID* ids) override;
    HRESULT Invoke(DISPID id, WORD flags, DISPPARAMS* params, VARIANT* result) override;

    HRESULT SetHostIP(BSTR addresses) override;
    HRESULT SetHostPort(int port) override;
    HRESULT Play() override;
    HRESULT Quit() override;
    HRESULT Disconnect() override;
    HRESULT PlaySound(int soundId) override;
    HRESULT get_GameSettings(IDispatch** pVal) override;
    HRESULT get_PlayerSettings(IDispatch** pVal) override;
    HRESULT get_GetCourseName(int index, BSTR* pCourseName) override;
    HRESULT get_GetCourseGuid(int index, BSTR* pCourseGuid) override;
    HRESULT get_GetCourseNameFromGuid(BSTR courseGuid, BSTR* pCourseName) override;
    HRESULT get_GetCourseDescriptionFromGuid(BSTR courseGuid, BSTR* pDescription) override;
    HRESULT get_GetGameDescriptionFromId(int playType, BSTR* pDescription) override;
    HRESULT get_GetCourseImagePath(BSTR courseGuid, BSTR* pImagePath) override;
    HRESULT get_IsStockCourse(BSTR courseGuid, int* pStock) override;
    HRESULT IsSoundOn(int* pSound) override;
    HRESULT MusicVolume(int* pSound) override;
    HRESULT JoinGame(BSTR addresses, int port, IDispatch* callback) override;
    HRESULT SetGameHost(int host) override;
    HRESULT RestoreGameState() override;
    HRESULT get_BrowserState(BSTR* pVal) override;
    HRESULT put_BrowserState(BSTR value) override;
    HRESULT DebugPrint(LONG channel, BSTR message) override;
    HRESULT Stop() override;
    HRESULT get_UserName(BSTR* pVal) override;
    HRESULT put_UserName(BSTR value) override;
    HRESULT get_TeamName(BSTR* pVal) override;
    HRESULT put_TeamName(BSTR value) override;
    HRESULT get_Score(int* pVal) override;
    HRESULT get_RemoteScore(int* pVal) override;
    HRESULT GetLocalizedText(int bank, BSTR msg, BSTR* pVal) override;
    HRESULT goWander(BSTR url) override;
    HRESULT Ready() override;
    HRESULT get_Utils(IDispatch** pVal) override;

private:
    JXGameInterface();
    ~JXGameInterface() override;

    ULONG refs = 1;
    BSTR browserState = nullptr;
    BSTR userName = nullptr;
    BSTR teamName = nullptr;
    JXGameSettings* gameSettings = nullptr;
    JXPlayerSettings* playerSettings = nullptr;
};

class JXGameSettings final : public IGameSettings {
public:
    static JXGameSettings* Create();

    HRESULT QueryInterface(REFIID iid, void** object) override;
    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT GetTypeInfoCount(UINT* count) override;
    HRESULT GetTypeInfo(UINT index, LCID lcid, IUnknown** typeInfo) override;
    HRESULT GetIDsOfNames(const char* const* names, UINT count, DISPID* ids) override;
    HRESULT Invoke(DISPID id, WORD flags, DISPPARAMS* params, VARIANT* result) override;

    HRESULT SetUserName(BSTR userName) override;
    HRESULT SetCourse(BSTR courseGuid) override;
    HRESULT SetGreensCondition(int greenType) override;
    HRESULT SetRoughLength(int roughType) override;
    HRESULT SetSkyType(int skyType) override;
    HRESULT SetWindSpeed(int windType) override;
    HRESULT SetTypeOfPlay(int playType) override;
    HRESULT SetTeeType(int teeType) override;
    HRESULT SetNumberOfHoles(int holeType) override;
    HRESULT SetMulligansAllowed(int numMulligans) override;
    HRESULT SetGimmieDistance(int gimmieDistance) override;
    HRESULT SetPinPlacement(int pinType) override;
    HRESULT SetTournamentSetting(int enable) override;
    HRESULT SetAllowReadyPlay(int enable) override;
    HRESULT SetUseHandicaps(int enable) override;
    HRESULT SetUseSideGame(int sideGameType, int enable, int points) override;
    HRESULT SetSkinsDistribution(int type, int purseTotal) override;

private:
    JXGameSettings() = default;
    ~JXGameSettings() override = default;
    ULONG refs = 1;
};

class JXPlayerSettings final : public IPlayerSettings {
public:
    static JXPlayerSettings* Create();

    HRESULT QueryInterface(REFIID iid, void** object) override;
    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT GetTypeInfoCount(UINT* count) override;
    HRESULT GetTypeInfo(UINT index, LCID lcid, IUnknown** typeInfo) override;
    HRESULT GetIDsOfNames(const char* const* names, UINT count, DISPID* ids) override;
    HRESULT Invoke(DISPID id, WORD flags, DISPPARAMS* params, VARIANT* result) override;

    HRESULT SetPlayerName(BSTR playerName) override;
    HRESULT SetGroupOrder(int orderNum) override;
    HRESULT SetSwing(int type) override;
    HRESULT SetAbility(int type) override;
    HRESULT get_GetSwing(int* pVal) override;
    HRESULT get_GetAbility(int* pVal) override;

private:
    JXPlayerSettings() = default;
    ~JXPlayerSettings() override = default;
    ULONG refs = 1;
};
