// Registers the overlay screens made at run time (tutorials) as templates.
#pragma once

class Engine;

void registerTemplates(Engine& e);
