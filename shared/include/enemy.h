// The enemy class family: every operation that differs by kind is virtual,
// so a program holding a CEnemy* never asks which kind it has.
#pragma once

// The base of every enemy: hit points and attack power.
class CEnemy {
public:
  // Counts the enemy; its values start at 0.
  CEnemy();
  // Leaves the counts as they are: they tell how many were ever made.
  virtual ~CEnemy();

  CEnemy(const CEnemy&) = delete;
  CEnemy& operator=(const CEnemy&) = delete;

  // Sets every value back to 0.
  virtual void Init();
  // Releases what the enemy holds before it is deleted.
  virtual void Finalize();
  // Reads hit points and attack power from the console.
  virtual void Input();
  // Shows hit points and attack power.
  virtual void Print() const;

  // How many enemies of any kind have been constructed.
  static int Count() { return s_nCount; }

private:
  static int s_nCount;

  int m_nHp;
  int m_nAttack;
};

// A humanoid enemy, which walks.
class CEnemyHuman : public CEnemy {
public:
  // Counts the humanoid; its values start at 0.
  CEnemyHuman();
  ~CEnemyHuman() override;

  // Sets every value back to 0.
  void Init() override;
  // Shows the creation box, then reads the values with the walk speed.
  void Input() override;
  // Shows the kind label and the values with the walk speed.
  void Print() const override;

  // How many humanoids have been constructed.
  static int Count() { return s_nCount; }

private:
  static int s_nCount;

  int m_nWalkSpeed;
};

// A bird enemy, which flies.
class CEnemyBird : public CEnemy {
public:
  // Counts the bird; its values start at 0.
  CEnemyBird();
  ~CEnemyBird() override;

  // Sets every value back to 0.
  void Init() override;
  // Shows the creation box, then reads the values with the fly speed.
  void Input() override;
  // Shows the kind label and the values with the fly speed.
  void Print() const override;

  // How many birds have been constructed.
  static int Count() { return s_nCount; }

private:
  static int s_nCount;

  int m_nFlySpeed;
};
