// Components and their ownership.
#pragma once

#include <string>
#include <vector>

// A component belongs to its owner, which destroys it with itself. Components
// with an owner are therefore made with new; destroying one earlier takes it
// out of its owner's list.
class TComponent {
 public:
  explicit TComponent(TComponent* owner);
  virtual ~TComponent();
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;

  TComponent* Owner() const { return FOwner; }
  const std::string& Name() const { return FName; }
  void SetName(std::string name) { FName = std::move(name); }

  int ComponentCount() const { return static_cast<int>(FComponents.size()); }
  TComponent* Components(int index) const { return FComponents[index]; }

 protected:
  // Destroys the owned components, newest first. A derived class whose
  // components refer back to it calls this in its own destructor.
  void DestroyComponents();

 private:
  TComponent* FOwner;
  std::string FName;
  std::vector<TComponent*> FComponents;  // owned, in order of creation
};
