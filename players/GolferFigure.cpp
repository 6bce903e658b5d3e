/*
 * Reaches the kernel's golfer services and uses its model manager to make and delete golfer bodies
 * for front-end screens. The kernel is looked up on every call, so no pointer is kept here and a
 * missing kernel gives null.
 */
#include "players/GolferFigure.h"

#include "engine/GolfKernel.h"
#include "engine/GolferBody.h"
#include "engine/Render3D.h"

namespace golfer_figure {

CGolferData* Data() {
    CGolfKernel* kernel = CGolfKernel::GetKernel();
    return kernel ? kernel->GolferData() : nullptr;
}

CGolferTextureManager* Textures() {
    CGolfKernel* kernel = CGolfKernel::GetKernel();
    return kernel ? kernel->GolferTextureManager() : nullptr;
}

CModelManager* Models() {
    CGolfKernel* kernel = CGolfKernel::GetKernel();
    return kernel ? kernel->ModelManager() : nullptr;
}

BodyC* Create(const tagGolferBody& table, int sortOrder, int detailLevel) {
    CModelManager* manager = Models();
    BodyC* body = manager ? manager->CreateGolfer() : nullptr;
    if (!body) return nullptr;
    body->GetMesh()->LoadBody(table, false);
    body->SetSortOrder(sortOrder);
    body->SetDetailLevel(detailLevel, true);
    return body;
}

// Goes through the manager when there is one and falls back to a plain delete, so a body can still
// be freed without a kernel.
void Delete(BodyC* body) {
    if (!body) return;
    if (CModelManager* manager = Models()) {
        manager->DeleteBody(body);
    } else {
        delete body;
    }
}

void SetViewer(Render3D* renderer) {
    if (renderer) renderer->SetViewer(D3DXVECTOR3(0, 0, 1), D3DXVECTOR3(-12, 0, 60), 0);
}

}  // namespace golfer_figure
