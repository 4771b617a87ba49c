// Hand-written members of wire::InventoryItem, inside its class. Each kind test looks at the
// content field itself, not at its flag.

bool IsBlueprint() const;
// An improver of the types UPGRADE_1 or UPGRADE_2.
bool IsUpgrader() const;
// Any other improver: the modify types and every universal type.
bool IsRedrawer() const;
bool IsWildCard() const;
bool IsSuspensionUpgrade() const;
