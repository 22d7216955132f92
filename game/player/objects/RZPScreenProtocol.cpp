/*
 * Finds the screen of the moment by casting the running scene's first child to the protocol asked
 * for. The live game field is a plain static pointer that only setShared changes.
 */
#include "game/player/objects/RZPScreenProtocol.h"

#include "engine/base/GEArray.h"
#include "engine/nodes/GEDirector.h"
#include "engine/nodes/GENode.h"

using namespace ge;

namespace {

RZPGameFieldProtocol* s_sharedGameField = nullptr;

// The running scene's first child (screens hold their scene alone), or null.
GEObject* runningSceneFirstChild()
{
    GEDirector* director = GEDirector::existingDirector();
    GENode* scene = director ? director->getRunningScene() : nullptr;
    // A missing director, no running scene or a childless scene all give null.
    if (!scene || scene->getChildrenCount() == 0)
        return nullptr;
    return scene->getChildren()->objectAtIndex(0);
}

} // namespace

RZPScreenProtocol* RZPScreenProtocol::running()
{
    // The cast gives null when the first child is not a screen of this kind.
    return dynamic_cast<RZPScreenProtocol*>(runningSceneFirstChild());
}

RZPSceneProtocol* RZPSceneProtocol::running()
{
    return dynamic_cast<RZPSceneProtocol*>(runningSceneFirstChild());
}

RZPGameFieldProtocol* RZPGameFieldProtocol::shared()
{
    return s_sharedGameField;
}

void RZPGameFieldProtocol::setShared(RZPGameFieldProtocol* field)
{
    s_sharedGameField = field;
}
