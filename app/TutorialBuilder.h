// Registers the overlay screens made at run time (story, ending, tutorials) as templates.
#pragma once

class Engine;

void registerTemplates(Engine& e);
