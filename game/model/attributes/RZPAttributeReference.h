#pragma once
// The reference attributes: Sprite, Animation, Asset and Sound. Each names another model by its
// id in the connections pass ({"value": id text}); the id is looked up in the model controller
// and the model's class is checked. An empty or missing id leaves the reference as it was; an
// unknown id or a model of the wrong class leaves it null. References are not retained: models
// live as long as the data that made them.
//
// The typed value() accessors name classes that live in their own headers; a caller includes
// the referenced class's header to use them.
#include "game/model/attributes/RZPAttribute.h"

class RZModelSpriteContainer;
class RZModelAnimation;
class RZModelAsset;
class RZModelSound;

class RZPAttributeSprite : public RZPAttribute {
public:
    RZPAttributeSprite(ge::GEObject* owner, RZPAttributeValueType valueType = RZPAttributeValueTypePlain);

    // Resolves "value" to a sprite container; any other result logs
    // "[RZPAttributeSprite] - object type id mismatch" and leaves the reference null.
    void initConnectionsWithDictionary(ge::GEDictionary* dictionary) override;
    void appendReadKeys(std::vector<const char*>& keys, bool connections) const override;
    ge::GEDictionary* getConnectionDictionary() override;
    void cleanup() override;
    void match(RZPAttribute* other) override;

    template <typename Container = RZModelSpriteContainer>
    Container* value() const
    {
        return static_cast<Container*>(m_pValue);
    }
    RZModel* referencedModel() const { return m_pValue; }
    // Must be set before the connections pass: the container takes the flag when it is resolved.
    void setExcludeFromAtlas(bool exclude) { m_bExcludeFromAtlas = exclude; }
    bool excludeFromAtlas() const { return m_bExcludeFromAtlas; }

private:
    RZModel* m_pValue;
    bool m_bExcludeFromAtlas;
};

class RZPAttributeAnimation : public RZPAttribute {
public:
    RZPAttributeAnimation(ge::GEObject* owner, RZPAttributeValueType valueType = RZPAttributeValueTypePlain);

    void initConnectionsWithDictionary(ge::GEDictionary* dictionary) override;
    void appendReadKeys(std::vector<const char*>& keys, bool connections) const override;
    ge::GEDictionary* getConnectionDictionary() override;
    void cleanup() override;

    template <typename Animation = RZModelAnimation>
    Animation* value() const
    {
        return static_cast<Animation*>(m_pValue);
    }
    RZModel* referencedModel() const { return m_pValue; }
    // Null changes nothing; otherwise sets the reference, tells the owner model
    // (attributeDidUpdated) and notifies.
    void setValue(RZModel* animation);
    // The sprite slot; nothing fills it, so it is always null.
    RZModelSpriteContainer* spriteValue() const { return m_pSprite; }

private:
    RZModel* m_pValue;
    RZModelSpriteContainer* m_pSprite;
};

class RZPAttributeAsset : public RZPAttribute {
public:
    RZPAttributeAsset(ge::GEObject* owner, RZPAttributeValueType valueType = RZPAttributeValueTypePlain);

    // Resolves "value" to an asset model (any asset class).
    void initConnectionsWithDictionary(ge::GEDictionary* dictionary) override;
    void appendReadKeys(std::vector<const char*>& keys, bool connections) const override;
    ge::GEDictionary* getConnectionDictionary() override;
    void match(RZPAttribute* other) override;

    template <typename Asset = RZModelAsset>
    Asset* value() const
    {
        return static_cast<Asset*>(m_pValue);
    }
    RZModel* referencedModel() const { return m_pValue; }
    void setValue(RZModel* asset);

private:
    RZModel* m_pValue;
};

class RZPAttributeSound : public RZPAttribute {
public:
    RZPAttributeSound(ge::GEObject* owner, RZPAttributeValueType valueType = RZPAttributeValueTypePlain);

    void initConnectionsWithDictionary(ge::GEDictionary* dictionary) override;
    void appendReadKeys(std::vector<const char*>& keys, bool connections) const override;
    ge::GEDictionary* getConnectionDictionary() override;

    template <typename Sound = RZModelSound>
    Sound* value() const
    {
        return static_cast<Sound*>(m_pValue);
    }
    RZModel* referencedModel() const { return m_pValue; }

private:
    RZModel* m_pValue;
};
