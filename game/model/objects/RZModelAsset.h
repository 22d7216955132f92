#pragma once
// A reusable definition that several placed objects share (a character, an obstacle, a power-up):
// its collision shape and its behaviour components. Placed objects refer to it through their
// "Asset" attribute (RZModelObjectAsset).
#include <string>
#include <vector>

#include "engine/base/GERetained.h"

#include "game/model/RZModel.h"

class RZModelComponent;
class RZModelPolygon;
class RZModelSpriteContainer;

class RZModelAsset : public RZModel {
public:
    RZModelAsset(const ge::GEString& className, const ge::GEString& name);
    ~RZModelAsset() override;

    // The base pass, then "components": each id that names a behaviour component is appended;
    // ids of other models are skipped with a log line, unknown ids silently.
    void initConnectionsWithDictionary(ge::GEDictionary* dictionary) override;
    void appendDataKeys(std::vector<const char*>& keys) const override;
    // The base's plus "components" ("%u" ids).
    ge::GEDictionary* getConnectionsDictionary() override;

    // Null here; the character, obstacle and power-up assets answer the sprite of their idle
    // animation attribute, which nothing fills.
    virtual RZModelSpriteContainer* sprite() const { return nullptr; }

    // "Collision Shape": an RZModelPolygon or RZModelCircle.
    RZModelPolygon* collisionShape() const;
    // 1 polygon, 2 circle, 0 none.
    int collisionShapeType() const;
    // The first component whose class name equals the text exactly; null when none.
    RZModelComponent* component(const std::string& className) const;
    // The components in data order.
    std::vector<RZModelComponent*> componentList() const;

protected:
    RZPAttributeShape* m_pCollisionShape;

private:
    ge::GERetained<ge::GEArray> m_pComponents;
};
