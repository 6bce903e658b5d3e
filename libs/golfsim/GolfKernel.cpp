#include "engine/GolfKernel.h"

#include <algorithm>
#include <vector>

#include "engine/CourseEffects.h"
#include "engine/GameSettings.h"
#include "engine/GolferTextures.h"
#include "engine/KernelManagers.h"
#include "engine/MachineSettings.h"
#include "engine/MessageManager.h"
#include "engine/PlayNowGameSettings.h"
#include "engine/RenderSettings.h"
#include "libs/golfsim/sound/GameSounds.h"

namespace {
// Live kernels, oldest first; GetKernel answers the newest.
std::vector<CGolfKernel*>& LiveKernels() {
    static auto* kernels = new std::vector<CGolfKernel*>;  // outlives every kernel
    return *kernels;
}

template <typename T>
void Create(T*& manager) {
    if (!manager) manager = new T();
}

template <typename T>
void Destroy(T*& manager) {
    delete manager;
    manager = nullptr;
}
}  // namespace

CGolfKernel::CGolfKernel() {
    Create(gameSettings);
    Create(playNowSettings);
    Create(machineSettings);
    Create(renderSettings);
    LiveKernels().push_back(this);
}

CGolfKernel::~CGolfKernel() {
    Destroy(gameSettings);
    Destroy(playNowSettings);
    Destroy(courseManager);
    Destroy(cameraManager);
    Destroy(gameManager);
    Destroy(statsManager);
    Destroy(soundManager);
    Destroy(seasonManager);
    Destroy(scriptManager);
    Destroy(modelManager);
    Destroy(machineSettings);
    Destroy(renderSettings);
    Destroy(vantrelManager);
    Destroy(networkManager);
    Destroy(renderManager);
    Destroy(careerManager);
    Destroy(golferData);
    Destroy(golferTextureManager);
    Destroy(animationManager);
    auto& live = LiveKernels();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

bool CGolfKernel::BootStrap(CMessageManager* messages) {
    if (!messages) return false;
    messageManager = messages;
    Create(courseManager);
    Create(cameraManager);
    Create(gameManager);
    Create(statsManager);
    Create(soundManager);
    Create(seasonManager);
    Create(scriptManager);
    Create(modelManager);
    Create(machineSettings);
    Create(renderSettings);
    Create(vantrelManager);
    Create(networkManager);
    Create(renderManager);
    Create(careerManager);
    Create(golferData);
    Create(golferTextureManager);
    Create(animationManager);
    CGolferData::RegisterModelKeys();
    golfsim::sound::Start();
    booted = true;
    return true;
}

// A session ends: its games go; the course and the golfer lists stay for the
// next one. The caller's load box keeps the progress it set: the step after
// the clean-up moves it on.
void CGolfKernel::CleanUpSession(LoadStatus*) {
    if (gameManager) gameManager->Clear();
}

CAnimationManager* CGolfKernel::AnimationManager() const { return animationManager; }

CGolfKernel* CGolfKernel::GetKernel() { return LiveKernels().empty() ? nullptr : LiveKernels().back(); }
