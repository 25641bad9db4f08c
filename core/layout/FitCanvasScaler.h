#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Canvas;
}

namespace brelvin {

// Scales the whole UI to the screen width, except on screens wider (for their height) than targetRatio,
// which are scaled as a screen of exactly that ratio so that the height still fits. Sits on the root canvas;
// re-evaluated every frame, touching the canvas only when the result changes.
class FitCanvasScaler : public engine::Component {
 public:
  float referencePixelsPerUnit() const { return m_ReferencePixelsPerUnit; }
  void setReferencePixelsPerUnit(float v) { m_ReferencePixelsPerUnit = v; }
  float scaleFactor() const { return m_ScaleFactor; }
  void setScaleFactor(float v) { m_ScaleFactor = v; }
  float targetRatio() const { return m_TargetRatio; }
  void setTargetRatio(float v) { m_TargetRatio = v; }
  float referenceWidth() const { return m_ReferenceWidth; }
  void setReferenceWidth(float v) { m_ReferenceWidth = v; }

  virtual void Handle();
  void SetScaleFactor(float scaleFactor);
  void SetReferencePixelsPerUnit(float referencePixelsPerUnit);

 protected:
  void OnEnable() override;
  void Update(float dt) override;
  void OnDisable() override;

 private:
  float m_ReferencePixelsPerUnit = 100;
  float m_ScaleFactor = 1;
  float m_TargetRatio = 1;
  float m_ReferenceWidth = 800;
  engine::Ref<engine::Canvas> m_Canvas;
  float m_PrevScaleFactor = 1;
  float m_PrevReferencePixelsPerUnit = 100;
};

}  // namespace brelvin
