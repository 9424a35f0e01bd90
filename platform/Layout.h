// Builds node trees from layout data (JSON in assets/layouts/): names, positions, sizes,
// pictures, texts, colours and widgets, so screens can be tuned without touching code.
//
// A node: {"name":"Gold", "pos":[x,y], "size":[w,h], "scale":[sx,sy], "active":true,
//   "rotation":0, "sort":0, "tag":"",
//   "image":{"picture":"pictures/ui/panel.png","color":"#FFFFFFFF","raycast":false,
//            "native":false,"fill":1},
//   "text":{"value":"…","size":24,"bold":false,"color":"#FFFFFF","align":"center|left|right",
//           "valign":"middle|top|bottom","wrap":false,"outline":"#000000","outlineWidth":2,
//           "shadow":"#00000080","lineSpacing":1},
//   "button":{}, "toggle":{"isOn":false,"graphic":"Check","group":"path/to/group"},
//   "toggleGroup":{}, "slider":{"min":0,"max":1,"value":0,"fill":"Fill"},
//   "canvasGroup":{"alpha":1}, "pointer":{},
//   "particles":{"picture":"…","rate":20,"burst":0,"lifetime":1,"speed":[50,150],
//                "angle":[0,360],"gravity":0,"sizes":[32,8],"colors":["#FFF","#FFF0"],
//                "area":[w,h],"loop":true,"duration":1},
//   "animation":{"clips":[{"name":"effect_slash","frames":["…"],"frameTime":0.04,
//                "events":[{"time":0.1,"name":"startEffect_hit"}]}]},
//   "children":[ … ], "include":"layouts/other.json" }
// Unknown keys are ignored; a bad value logs one line and keeps the default.
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/Node.h"

class Engine;

namespace layout {
// Builds a tree from a JSON node description (not yet in the scene; add it with Engine::add).
// source names it in the log's lines about bad values.
std::unique_ptr<Node> build(Engine& e, const nlohmann::json& desc,
                            const std::string& source = "(inline)");
// Loads and builds a layout file; a missing or bad file logs and gives an empty node.
std::unique_ptr<Node> load(Engine& e, const std::string& path);
// The first half of load, done ahead (a step of a scene build of its own): reads the file and
// the pictures it names, so that the next load of it only builds the tree.
void prefetch(Engine& e, const std::string& path);
}  // namespace layout
