// The engine kernel (golfsim): the one root object that owns the engine's
// managers. Created by the application object, booted with the program's
// message service, found everywhere through GetKernel.
#pragma once

#include <cstdint>
#include <new>

class CMessageManager;
class LoadStatus;
class CCourseManager;
class CCameraManager;
class CGameManager;
class CStatsManager;
class CSoundManager;
class CSeasonManager;
class CScriptManager;
class CModelManager;
class CGameSettings;
class CPlayNowGameSettings;
class CMachineSettings;
class CRenderSettings;
class CVantrelManager;
class CGolferData;
class NetworkKernel;
class RenderKernel;
class CareerKernel;
class CGolferTextureManager;
class CAnimationManager;

// Abstract kernel interface.
class CKernel {
public:
    CKernel() = default;
    CKernel(const CKernel&) = default;
    CKernel& operator=(const CKernel&) = default;
    virtual ~CKernel() = default;
    virtual bool Start() = 0;
    virtual void Stop() = 0;
};

// Allocators of the library; objects they made are freed with the global delete.
class TStandardAllocator {
public:
    static void operator delete(void* p) { ::operator delete(p); }
};
class TSharedAllocator {
public:
    static void operator delete(void* p) { ::operator delete(p); }
};

class CGolfKernel {
public:
    CGolfKernel();
    virtual ~CGolfKernel();
    // One kernel owns the managers; copying it would free them twice.
    CGolfKernel(const CGolfKernel&) = delete;
    CGolfKernel& operator=(const CGolfKernel&) = delete;

    // Boots the engine: creates the managers; the message service shows the
    // engine's message boxes. False for a null service.
    bool BootStrap(CMessageManager* messages);
    // Drops what the ended session left behind; status (may be null) shows progress.
    void CleanUpSession(LoadStatus* status);
    // The newest kernel still alive (null when there is none).
    static CGolfKernel* GetKernel();
    CMessageManager* GetMessageManager() const { return messageManager; }
    bool IsBooted() const { return booted; }

    CCourseManager* CourseManager() const { return courseManager; }
    CCameraManager* CameraManager() const { return cameraManager; }
    CGameManager* GameManager() const { return gameManager; }
    CStatsManager* StatsManager() const { return statsManager; }
    CSoundManager* SoundManager() const { return soundManager; }
    CSeasonManager* SeasonManager() const { return seasonManager; }
    CScriptManager* ScriptManager() const { return scriptManager; }
    CModelManager* ModelManager() const { return modelManager; }
    // The settings objects are the kernel's own: made with it, gone with it.
    CGameSettings* GameSettings() const { return gameSettings; }
    CMachineSettings* MachineSettings() const { return machineSettings; }
    CRenderSettings* RenderSettings() const { return renderSettings; }
    // The current Play Now scenario (LoadDefaultScenario fills it).
    CPlayNowGameSettings* PlayNowSettings() const { return playNowSettings; }
    CMessageManager* MessageManager() const { return messageManager; }
    CVantrelManager* VantrelManager() const { return vantrelManager; }
    CGolferData* GolferData() const { return golferData; }
    NetworkKernel* NetworkManager() const { return networkManager; }
    RenderKernel* RenderManager() const { return renderManager; }
    CareerKernel* CareerManager() const { return careerManager; }
    CGolferTextureManager* GolferTextureManager() const { return golferTextureManager; }
    CAnimationManager* AnimationManager() const;

private:
    uint32_t word1 = 0;
    CCourseManager* courseManager = nullptr;
    CCameraManager* cameraManager = nullptr;
    CGameManager* gameManager = nullptr;
    CStatsManager* statsManager = nullptr;
    CSoundManager* soundManager = nullptr;
    CSeasonManager* seasonManager = nullptr;
    uint32_t word8 = 0;
    CScriptManager* scriptManager = nullptr;
    CModelManager* modelManager = nullptr;
    uint32_t word11 = 0;
    CMachineSettings* machineSettings = nullptr;
    CRenderSettings* renderSettings = nullptr;
    CMessageManager* messageManager = nullptr;
    CVantrelManager* vantrelManager = nullptr;
    CGolferData* golferData = nullptr;
    NetworkKernel* networkManager = nullptr;
    RenderKernel* renderManager = nullptr;
    CareerKernel* careerManager = nullptr;
    CGolferTextureManager* golferTextureManager = nullptr;
    CAnimationManager* animationManager = nullptr;
    CGameSettings* gameSettings = nullptr;
    CPlayNowGameSettings* playNowSettings = nullptr;
    bool booted = false;
};
