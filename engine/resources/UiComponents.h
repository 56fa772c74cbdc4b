#pragma once
// The interface components as prefab descriptions write them. Every field is optional and keeps
// the component's default; a key the component does not know fails the prefab (a misspelt field
// would otherwise be lost without a word). Vectors are [x, y] or {"x":.., "y":..}; colours as in
// RenderComponents.h; enumerations by their names.
//
//   {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
//    "anchoredPosition": [0, 0], "sizeDelta": [0, 0]}
//   {"type": "Image", "sprite": "Images/UI/Play", "color": [1, 1, 1, 1], "imageType": "Filled",
//    "fillMethod": "Radial360", "fillOrigin": "Top", "fillClockwise": true, "fillAmount": 0,
//    "preserveAspect": false, "raycastTarget": true}
//   {"type": "Text", "text": "Level 1", "fontSize": 60, "color": [1, 1, 1], "alignment": "MiddleCenter",
//    "raycastTarget": false}
//   {"type": "Button", "interactable": true}
//   {"type": "Toggle", "isOn": true, "interactable": true, "graphic": "Checkmark"}
//   {"type": "ScrollRect", "content": "Viewport/Content", "viewport": "Viewport", "horizontal": false,
//    "vertical": true, "movementType": "Clamped"}
//   {"type": "VerticalLayoutGroup", "padding": {"left": 0, "right": 0, "top": 0, "bottom": 0},
//    "childAlignment": "UpperCenter", "spacing": 20, "childControlWidth": false, ...}
//   {"type": "GridLayoutGroup", "cellSize": [200, 200], "spacing": [20, 20], "startCorner": "UpperLeft",
//    "startAxis": "Horizontal", "constraint": "FixedColumnCount", "constraintCount": 4, "padding": ...}
//   {"type": "ContentSizeFitter", "horizontalFit": "Unconstrained", "verticalFit": "PreferredSize"}
//   {"type": "LayoutElement", "ignoreLayout": false, "preferredWidth": -1, "preferredHeight": -1}
//   {"type": "RectMask2D"}
//   {"type": "CanvasGroup", "alpha": 1, "interactable": true, "blocksRaycasts": true}
//   {"type": "Canvas", "sortingOrder": 0}
//   {"type": "CanvasScaler", "uiScaleMode": "ScaleWithScreenSize", "referenceResolution": [1080, 1920],
//    "matchWidthOrHeight": 0, "scaleFactor": 1}
//   {"type": "ParticleSystem", "duration": 1, "loop": false, "playOnAwake": false, "startDelay": 0,
//    "startLifetime": 1, "startColor": [1, 1, 1, 1], "maxParticles": 1000, "rateOverTime": 0,
//    "bursts": [{"time": 0, "count": 50}]}
//
// A sprite is a picture's resource path. A missing picture is one error line naming the document,
// the picture and the object, and the image stays without a picture (the rest of the document
// loads). Paths to other objects ("graphic", "content", "viewport") are below the component's
// object; a missing one fails the prefab, naming it.

namespace engine {

/// Adds the interface components and the particle system to the component registry.
void RegisterUiComponents();

}  // namespace engine
