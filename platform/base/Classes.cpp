/*
 * Keeps each owner's list in step with its components' lifetimes.
 */
#include "platform/base/Classes.h"

#include <algorithm>

TComponent::TComponent(TComponent* owner) : FOwner(owner) {
  if (FOwner) FOwner->FComponents.push_back(this);
}

TComponent::~TComponent() {
  DestroyComponents();
  if (FOwner) std::erase(FOwner->FComponents, this);
}

// Each deleted component erases itself from FComponents, which is what ends the loop.
void TComponent::DestroyComponents() {
  while (!FComponents.empty()) delete FComponents.back();
}
