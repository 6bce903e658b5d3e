// Golfer bodies stood on front-end screens (the player editor's preview, the
// career menu): made by the kernel's model manager from a body table and
// seen from the screens' common viewer.
#pragma once

class BodyC;
class CGolferData;
class CGolferTextureManager;
class CModelManager;
class Render3D;
struct tagGolferBody;

namespace golfer_figure {

// The kernel's golfer services; null without a kernel.
CGolferData* Data();
CGolferTextureManager* Textures();
CModelManager* Models();

// A new body with its mesh loaded from the table, at the sort order and
// detail level; null without a model manager.
BodyC* Create(const tagGolferBody& table, int sortOrder, int detailLevel);
// Deletes a body made by Create, taking it out of its animator first.
void Delete(BodyC* body);
// The screens look from just in front of the origin, a little to the left
// along +z.
void SetViewer(Render3D* renderer);

}  // namespace golfer_figure
