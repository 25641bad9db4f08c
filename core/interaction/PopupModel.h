/*
 * Holds the state of the popup and tells listeners by name which property changed. Setters go
 * through SetProperty, which stays silent for an equal value, except the title's, which announces
 * every set. Both ways end in RaisePropertyChanged, which serves the event handlers first and the
 * observable second, so a listener needs only one of the two.
 */
#pragma once

#include "core/models/IModel.h"
#include "engine/resources/Sprite.h"

#include <optional>
#include <string>

namespace brelvin {

// One showing of the modal popup: its title, its buttons, its busy state and its size within its parent.
class PopupModel : public IModel {
 public:
  float ParentHeightFraction() const { return _parentHeightFraction; }
  void SetParentHeightFraction(float value) {
    SetProperty(_parentHeightFraction, value, "ParentHeightFraction");
  }
  float ParentWidthFraction() const { return _parentWidthFraction; }
  bool ShowActionButtons() const { return _showActionButtons; }
  void SetShowActionButtons(bool value) { SetProperty(_showActionButtons, value, "ShowActionButtons"); }
  bool HasBackground() const { return _hasBackground; }
  void SetHasBackground(bool value) { SetProperty(_hasBackground, value, "HasBackground"); }
  bool IsLoading() const { return _isLoading; }
  void SetIsLoading(bool value) { SetProperty(_isLoading, value, "IsLoading"); }
  const std::string& LoadingText() const { return _loadingText; }
  void SetLoadingText(const std::string& value) { SetProperty(_loadingText, value, "LoadingText"); }
  // No title and an empty one look the same in PopupController, which hides the title text for
  // both.
  const std::optional<std::string>& Title() const { return _title; }
  // Announced every time, also when unchanged.
  void SetTitle(std::optional<std::string> value) {
    _title = std::move(value);
    RaisePropertyChanged("Title");
  }
  const engine::Sprite& ContentSprite() const { return _contentSprite; }

  void RaisePropertyChanged(const std::string& propertyName) {
    if (_propertyChanged.HasHandlers()) _propertyChanged.Raise(*this, propertyName);
    _propertyObservable.OnNext(propertyName);
  }
  engine::rx::Observable<std::string> PropertyObservable() const override { return _propertyObservable; }
  PropertyChangedEvent& PropertyChanged() override { return _propertyChanged; }

 private:
  template <typename T>
  void SetProperty(T& field, const T& value, const std::string& propertyName) {
    if (field == value) return;
    // Stored before the announcement, so a listener that reads the property back gets the new
    // value.
    field = value;
    RaisePropertyChanged(propertyName);
  }

  float _parentHeightFraction = 0.6f;
  // Limits the box's width, to 480 in a parent 800 wide, though PopupController lets the readable
  // width or the buttons exceed it.
  float _parentWidthFraction = 0.6f;
  bool _showActionButtons = true;
  bool _hasBackground = true;
  bool _isLoading = false;
  std::string _loadingText;
  std::optional<std::string> _title;
  engine::Sprite _contentSprite;
  engine::rx::Subject<std::string> _propertyObservable;
  PropertyChangedEvent _propertyChanged;
};

}  // namespace brelvin
